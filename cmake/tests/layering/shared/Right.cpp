// Returns the constant 0 and needs no header for it.
int Right()
{
    return 0;
}
