/*
*  //FakeSans8pt.c

*  Created on: //01.02.2026 10:20:30  Dotwerk font generator, https://dotwerk.example.org

*       Dotwerk font generator
*       https://dotwerk.example.org
*/
#include <avr/io.h>
#include <avr/pgmspace.h>

#include <avr/io.h>
#include <avr/pgmspace.h>

#include "lx_fonts.h"

//  Font data for Fake Sans 8pt  

// Character bitmaps for Fake Sans 8pt  
const uint8_t FakeSans8ptBitmaps[] PROGMEM = 
{
     // @0   [A]   (3 px wide) 
     0x70,  //   .###.    //
     0xA0,  //   #.#..    //
     0x70,  //   .###.    //
 
     // @3   [C]   (3 px wide) 
     0xF0,  //   ####.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
 
     // @6   [\]   (3 px wide) 
     0x80,  //   #....    //
     0x60,  //   .##..    //
     0x10,  //   ...#.    //
 
     // @9   [π]   (4 px wide) 
     0xB0,  //   #.##.    //
     0xA0,  //   #.#..    //
     0x78,  //   .####    //
     0x08,  //   ....#    //
 
     // @13   [»]   (9 px wide) 
     0xF0,  //   ####.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0x90,  //   #..#.    //
     0xF0,  //   ####.    //
};
 
// Character descriptors for Fake Sans 8pt 
// { [Char width in bits], [Offset into FakeSans8ptCharBitmaps in bytes] } 
const FONT_CHAR_INFO FakeSans8ptDescriptors[] PROGMEM =
{
    { 3,0 },		// A  (65) 
    { 0,0 },		// B 
    { 3,3 },		// C  (67) 
    { 0,0 },		// D 
    { 0,0 },		// E 
    { 0,0 },		// F 
    { 0,0 },		// G 
    { 0,0 },		// H 
    { 0,0 },		// I 
    { 0,0 },		// J 
    { 0,0 },		// K 
    { 0,0 },		// L 
    { 0,0 },		// M 
    { 0,0 },		// N 
    { 0,0 },		// O 
    { 0,0 },		// P 
    { 0,0 },		// Q 
    { 0,0 },		// R 
    { 0,0 },		// S 
    { 0,0 },		// T 
    { 0,0 },		// U 
    { 0,0 },		// V 
    { 0,0 },		// W 
    { 0,0 },		// X 
    { 0,0 },		// Y 
    { 0,0 },		// Z 
    { 0,0 },		// [ 
    { 3,6 },		// //  (92) 
    { 0,0 },		// ] 
    { 0,0 },		// ^ 
    { 0,0 },		// _ 
    { 0,0 },		// ` 
    { 0,0 },		// a 
    { 0,0 },		// b 
    { 0,0 },		// c 
    { 0,0 },		// d 
    { 0,0 },		// e 
    { 0,0 },		// f 
    { 0,0 },		// g 
    { 0,0 },		// h 
    { 0,0 },		// i 
    { 0,0 },		// j 
    { 0,0 },		// k 
    { 0,0 },		// l 
    { 0,0 },		// m 
    { 0,0 },		// n 
    { 0,0 },		// o 
    { 0,0 },		// p 
    { 0,0 },		// q 
    { 0,0 },		// r 
    { 0,0 },		// s 
    { 0,0 },		// t 
    { 0,0 },		// u 
    { 0,0 },		// v 
    { 0,0 },		// w 
    { 0,0 },		// x 
    { 0,0 },		// y 
    { 0,0 },		// z 
    { 0,0 },		// { 
    { 0,0 },		// | 
    { 0,0 },		// } 
    { 0,0 },		// ~ 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// å 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// è 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// ú 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// ü 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// £ 
    { 0,0 },		//   
    { 0,0 },		// • 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// Ø 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// ≥ 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 4,9 },		// π  (185) 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// ø 
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		//   
    { 0,0 },		// ∆ 
    { 0,0 },		//   
    { 9,13 },		//    (200) 
};
 
// Font information for Fake Sans 8pt 
const FONT_INFO FakeSans8pt PROGMEM =
{
    1,  // Down Space in pixels 
    5,  // Character height 
    'A',  //  Start character 
    3,  //  number of pixels of interspace between characters 
    2,  // number of pixels of space character 
    FakeSans8ptDescriptors, // Character descriptor array 
    FakeSans8ptBitmaps, // Character bitmap array 
    0, // (Pointer) Font filename saved on SD card or 0 (null) otherwise 
    2,// bits and byte orientation 0-T2B, 1-L2R
};
