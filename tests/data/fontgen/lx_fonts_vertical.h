/*
*  //  lx_fonts.h

*  Created on: //01.02.2026 10:20:30  Dotwerk font generator, https://dotwerk.example.org

*       Dotwerk font generator
*       https://dotwerk.example.org
*/
#include <avr/io.h>
#include <avr/pgmspace.h>


#ifndef LX_FONTX_H_
#define LX_FONTX_H_


// ==========================================================================
// structure definition
// ==========================================================================
// What each field holds and how the bytes are laid out: docs/formats.md of Dotwerk

// This structure describes a single character's display information
typedef struct
{
	const uint8_t widthBits;					// width, in bits (or pixels), of the character
	const uint16_t offset;					// offset of the character's bitmap, in bytes, into the the FONT_INFO's data array

} FONT_CHAR_INFO;

// Describes a single font
typedef struct
{
	uint8_t DownSpace;	// Downs Space in pixels
	uint8_t heightPixels;	// height, in pages (8 pixels), of the font's characters
	uint8_t startChar;	// the first character in the font (e.g. in charInfo and data)
	uint8_t interspacePixels;	// number of pixels of interspace between characters 
	uint8_t spacePixels;	// number of pixels of space character 
	const FONT_CHAR_INFO * charInfo;	// pointer to array of char information
	const uint8_t* data;		// pointer to generated array of character visual representation
        const char * FontFileName;    // (Pointer) Font filename saved on SD card or 0 (null) otherwise 
        uint8_t bitOrientation;  // bits and byte orientation 0-T2B, 1-L2R
} FONT_INFO;
 
// Font data for Fake Sans 8pt 
extern const uint8_t FakeSans8ptBitmaps[];
extern const FONT_CHAR_INFO FakeSans8ptDescriptors[];
extern const FONT_INFO FakeSans8pt;
#endif /* LX_FONTX_H_ */
