#include "frame/data_ctr.h"
#include "platform/core/world.h"
