/*
 * Passes WebpLibrary's function list and soname to the shared on-demand macro.
 */
#include "picture/webp/WebpLibrary.h"

VELTRIN_DEFINE_ON_DEMAND_LIBRARY(WebpLibrary, VELTRIN_WEBP_FUNCTIONS, VELTRIN_WEBP_SONAME, "libwebp")
