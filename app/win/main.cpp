// The program's entry: the one application object runs the main dialog.
#include <windows.h>

#include "app/win/belegfluss_app.h"

// Built before WinMain runs; named after the program file, so its settings are BUCHWANDLER.INI.
static CBelegflussApp theApp;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return theApp.Run(); }
