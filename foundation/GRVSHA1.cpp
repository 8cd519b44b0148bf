#include "foundation/GRVSHA1.h"
