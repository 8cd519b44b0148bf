#include "app/core/GRVMessage.h"
