// The MIDI driver set-up tool: the game's music needs no choice here, so it succeeds and
// changes nothing.
int main() { return 0; }
