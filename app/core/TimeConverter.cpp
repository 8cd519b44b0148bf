#include "app/core/TimeConverter.h"
