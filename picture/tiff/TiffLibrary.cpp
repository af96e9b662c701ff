/*
 * Defines TiffLibrary's members through a macro, from the header's function list.
 */
#include "picture/tiff/TiffLibrary.h"

VELTRIN_DEFINE_ON_DEMAND_LIBRARY(TiffLibrary, VELTRIN_TIFF_FUNCTIONS, VELTRIN_TIFF_SONAME, "libtiff")
