/*
 * Passes WebpDemuxLibrary's function list and soname to the shared on-demand macro.
 */
#include "picture/webp/WebpDemuxLibrary.h"

VELTRIN_DEFINE_ON_DEMAND_LIBRARY(WebpDemuxLibrary, VELTRIN_WEBP_DEMUX_FUNCTIONS, VELTRIN_WEBP_DEMUX_SONAME,
                                 "libwebpdemux")
