#include "foundation/GRVResource.h"
