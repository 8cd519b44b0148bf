#include "foundation/TextUtil.h"
