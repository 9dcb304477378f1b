/*
 * Declares High() and passes Low() on to whoever includes it.
 */
#pragma once
#include "low/Low.h"
int High();
