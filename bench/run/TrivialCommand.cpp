// A console program that ends at once: what the repair run benchmark starts in place of each command,
// so the cost of really starting a process (and its console) is measured without changing the machine.
int main() { return 0; }
