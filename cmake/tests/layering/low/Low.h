/*
 * Declares Low(), the base value that High() and Window() add to.
 */
#pragma once
int Low();
