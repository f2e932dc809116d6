/* A library for the by-name calls: two exports with different signatures. */
int fake_add(int a, int b)
{
    return a + b;
}

int fake_sum6(int a, int b, int c, int d, int e, int f)
{
    return a + b + c + d + e + f;
}

int fake_answer(void)
{
    return 42;
}
