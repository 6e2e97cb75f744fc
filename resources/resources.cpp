// The pictures are compiled into this library by rcc; this file gives the
// library a translation unit of its own.
#include "version.h"
