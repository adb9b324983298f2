#include "../../frame/data_ctr.h"
