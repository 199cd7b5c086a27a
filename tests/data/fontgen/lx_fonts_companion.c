/*
*  lx_fonts.c
*  Created on: 01.02.2026 10:20:30
*       Dotwerk font generator
*       https://dotwerk.example.org
*/
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "lx_fonts.h"

 
 
#if !defined(USE_PETIT_FAT) || USE_PETIT_FAT == 1
// array of short file names for Petit Fat 
const char FontNames[][13] PROGMEM = {
    {"Fake8.bin"},
};
#endif
