#include "app/core/PcmUtil.h"
