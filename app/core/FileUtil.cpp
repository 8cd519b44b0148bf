#include "app/core/FileUtil.h"
