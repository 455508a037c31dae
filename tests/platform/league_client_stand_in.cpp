// Stands in for the game client: a process of that name that lives until it is ended.
#include <windows.h>

int main() {
  Sleep(INFINITE);
  return 0;
}
