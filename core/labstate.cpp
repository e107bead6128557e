/*
 * Defines the shared state; landingOffsets starts as zeros, not kFreeSlot.
 */
#include "core/labstate.h"

LabState labState;
