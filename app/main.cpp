// SPDX-License-Identifier: GPL-3.0-or-later
// Лабораторная работа №2: start-up of the program.
#include "app/startup.h"

int main(int argc, char **argv)
{
    return RunLabProgram(argc, argv);
}
