#include "app/core/DataUtil.h"
