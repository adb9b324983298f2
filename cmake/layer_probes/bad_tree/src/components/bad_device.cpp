#include "platform/render/gl/gl_device.h"
