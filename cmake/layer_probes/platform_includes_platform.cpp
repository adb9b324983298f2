// Compiled with the platform layer's include folders by a test that expects it to succeed.
#include "platform/core/world.h"
