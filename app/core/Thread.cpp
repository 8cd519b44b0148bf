#include "app/core/Thread.h"
