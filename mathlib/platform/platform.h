// Everything a program of the suite needs from the machine.
#pragma once
#include "cp437.h"
#include "crt.h"
#include "graph.h"
#include "host.h"
#include "keyboard.h"
#include "pointer.h"
#include "printer.h"
