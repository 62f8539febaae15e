/*
 * Ends the process through whichever routines are installed: a fatal error goes to the trap, then
 * the handler, and a quit to its own handler. Each pointer starts null, and printing and exit are
 * the fallback for an empty slot.
 */
#include "platform/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static PF_FatalHandler fatalHandler;
static PF_FatalHandler fatalTrap;
static PF_QuitHandler quitHandler;

void PF_SetFatalHandler(PF_FatalHandler handler)
{
    fatalHandler = handler;
}

void PF_SetQuitHandler(PF_QuitHandler handler)
{
    quitHandler = handler;
}

void PF_SetFatalTrap(PF_FatalHandler trap)
{
    fatalTrap = trap;
}

void PF_TrapFatal(const char *message)
{
    if (fatalTrap)
        fatalTrap(message);
}

void PF_Fatal(const char *format, ...)
{
    char message[260];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // An empty message would read as a normal quit to the frame.
    if (!message[0])
        snprintf(message, sizeof message, "Fatal error");
    PF_TrapFatal(message);
    if (fatalHandler)
        fatalHandler(message);
    // Reached only while no handler is installed, since an installed one does not return.
    printf("%s\n", message);
    fflush(stdout);
    exit(1);
}

void PF_Quit()
{
    if (quitHandler)
        quitHandler();
    exit(0);
}
