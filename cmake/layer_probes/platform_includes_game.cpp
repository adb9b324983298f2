// Compiled with the platform layer's include folders by a test that expects it to fail: the
// platform layer cannot see game headers.
#include "frame/data_ctr.h"
