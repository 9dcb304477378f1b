/*
 * Declares Panel() and needs no other header to do so.
 */
#pragma once
int Panel();
