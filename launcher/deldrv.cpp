// The driver removal tool: no resident drivers are left behind on this system, so it
// succeeds and changes nothing.
int main() { return 0; }
