#include "foundation/GRVBase64.h"
