/*
 * Expands the header's function list, so both sides name the same functions.
 */
#include "picture/gif/GifLibrary.h"

VELTRIN_DEFINE_ON_DEMAND_LIBRARY(GifLibrary, VELTRIN_GIF_FUNCTIONS, VELTRIN_GIF_SONAME, "libgif")
