#include "foundation/ConvertUTF.h"
