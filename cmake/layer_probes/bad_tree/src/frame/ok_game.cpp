#include "platform/core/world.h"
#include "frame/data_ctr.h"
