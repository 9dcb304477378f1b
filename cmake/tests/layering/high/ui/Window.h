/*
 * Declares Window(), the value that Panel() builds on, without further includes.
 */
#pragma once
int Window();
