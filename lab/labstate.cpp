/*
 * Defines the single global LabState object, created at program start.
 */
#include "lab/labstate.h"

LabState labState;
