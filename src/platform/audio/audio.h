// Audio for callers: clips (clip.h), sources and the listener (source.h), the service
// (audio_system.h). Devices live below: backend.h, sdl/.
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/audio/clip.h"
#include "platform/audio/source.h"
