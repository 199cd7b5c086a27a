/* Host stand-in for avr-libc's <avr/io.h>: nothing the generated tables need. */
#ifndef DOTWERK_TEST_IO_H
#define DOTWERK_TEST_IO_H
#endif
