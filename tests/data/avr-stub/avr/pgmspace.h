/* Host stand-in for avr-libc's <avr/pgmspace.h>: program memory is ordinary memory on the PC. */
#ifndef DOTWERK_TEST_PGMSPACE_H
#define DOTWERK_TEST_PGMSPACE_H
#include <stdint.h>
#define PROGMEM
#define PGM_P const char *
#define PSTR(s) (s)
#define pgm_read_byte(addr) (*(const uint8_t *)(addr))
#define pgm_read_word(addr) (*(const uint16_t *)(addr))
#define pgm_read_dword(addr) (*(const uint32_t *)(addr))
#define pgm_read_ptr(addr) (*(void * const *)(addr))
#endif
