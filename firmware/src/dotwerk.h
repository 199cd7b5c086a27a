/* SPDX-License-Identifier: MIT */
/*
 * dotwerk.h: draws what Dotwerk makes, on the device.
 *
 * Fonts (FONT_INFO tables, their SD-card variant, ZOR pixel fonts), packed monochrome pictures (four
 * byte orientations, five-byte header, RLE) into a framebuffer of either display layout, and RGB
 * 565/888 data to a colour controller. No dynamic memory; program memory is read through DW_PGM_BYTE
 * alone. Byte layouts: docs/formats.md of Dotwerk.
 */
#ifndef DOTWERK_H
#define DOTWERK_H

#include <stddef.h>
#include <stdint.h>

/* The one way the library reads program memory. Elsewhere tables are ordinary memory; a port to
   another Harvard chip defines DW_PGM_BYTE before including this header. */
#ifdef DW_PGM_BYTE
#define DW_PGM_BYTE_OWN
#else
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define DW_PGM_BYTE(addr) pgm_read_byte(addr)
#else
#define DW_PGM_BYTE(addr) (*(const uint8_t *)(addr))
#endif
#endif


/* Feature switches: a firmware that needs less sets them (-DDW_FILES=0 ...) and saves the flash
   docs/benchmarks.md lists. Files: SD-card fonts and pictures through a read callback. RLE: compressed
   pictures. ROWS: the DW_ROWS framebuffer layout.
   DW_LEAN_TEXT=1 draws only glyphs of vertical bytes (top bit 0 or 7) from program memory into the
   DW_PAGES layout: the case of a page display, without the general pixel-by-pixel path; other glyphs
   (grey and compact ones too) are measured but not drawn. DW_LEAN_PICTURES=1 draws only T2B and B2T
   pictures into DW_PAGES; other pictures return -1. DW_LEAN=1 is both of them with files and the rows layout left out: the smallest
   library for an SSD1306-class display, still with RLE. */
#ifndef DW_LEAN
#define DW_LEAN 0
#endif
#ifndef DW_LEAN_TEXT
#define DW_LEAN_TEXT DW_LEAN
#endif
#ifndef DW_LEAN_PICTURES
#define DW_LEAN_PICTURES DW_LEAN
#endif
#ifndef DW_FILES
#define DW_FILES (!DW_LEAN)
#endif
#ifndef DW_RLE
#define DW_RLE 1
#endif
#ifndef DW_ROWS_LAYOUT
#define DW_ROWS_LAYOUT (!DW_LEAN)
#endif

/* Bytes read from a file at a time (stack, per drawing call). */
#ifndef DW_READ_CHUNK
#define DW_READ_CHUNK 16
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Framebuffer --------------------------------------------------------------------------- */

/* The two layouts of the display presets. */
enum {
    DW_PAGES = 0, /* vertical 8-row pages, top pixel in bit 0 (SSD1306, SH1106, ST7565, KS0108, PCD8544) */
    DW_ROWS = 1   /* horizontal rows, leftmost pixel in bit 7 (ST7920, e-paper, Adafruit GFX bitmaps) */
};

typedef struct {
    uint8_t *buf;
    uint16_t width, height; /* of the screen */
    uint16_t top;           /* first screen row the buffer holds */
    uint16_t rows;          /* rows the buffer holds: the height, or 8 for one page at a time */
    uint8_t layout;         /* DW_PAGES or DW_ROWS */
    uint8_t color;          /* what ink writes: 1 sets bits, 0 clears them */
    /* Grey glyphs (anti-aliased fonts, --bpp 2/4/8). Without this callback a pixel of at least half
       the full level is ink, written as fb->color. With it, every pixel with ink that lies in the buffer
       goes to the callback instead, its level scaled to 1..255 (255: full ink), for a display that
       shows grey or a firmware that blends; nothing is written into the buffer. dw_fb_init sets 0. */
    void (*grey)(void *ctx, int16_t x, int16_t y, uint8_t level);
    void *grey_ctx;
} dw_fb;

/* Buffer bytes for `rows` rows of a screen `width` wide. */
#define DW_FB_BYTES(width, rows, layout) \
    ((layout) == DW_PAGES ? (uint16_t)(width) * (((rows) + 7u) / 8u) : (uint16_t)(rows) * (((width) + 7u) / 8u))

/* rows = height for a whole-screen buffer; rows = 8 (one page) for the page-buffer way, where the
   firmware draws everything once per page between dw_fb_first_page and dw_fb_next_page. The buffer
   is cleared. In the DW_PAGES layout rows is a multiple of 8. */
void dw_fb_init(dw_fb *fb, uint8_t *buf, uint16_t width, uint16_t height, uint16_t rows, uint8_t layout);
void dw_fb_clear(dw_fb *fb);
/* Page-buffer loop: do { draw...; send fb->rows rows at fb->top; } while (dw_fb_next_page(fb)); */
void dw_fb_first_page(dw_fb *fb);
uint8_t dw_fb_next_page(dw_fb *fb);

void dw_pixel(dw_fb *fb, int16_t x, int16_t y, uint8_t on);
/* 1 when the pixel's bit is set; 0 outside the buffer. */
uint8_t dw_get_pixel(const dw_fb *fb, int16_t x, int16_t y);
void dw_fill_rect(dw_fb *fb, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t on);

/* ---- Reading files (SD card) ----------------------------------------------------------------- */

/* Reads up to len bytes at offset into buf and returns how many it read (fewer at the end of the
   file or on an error). Petit FAT: pf_lseek(offset) then pf_read(buf, len, &n). */
typedef uint16_t (*dw_read_fn)(void *ctx, uint32_t offset, uint8_t *buf, uint16_t len);

typedef struct {
    dw_read_fn read;
    void *ctx;
} dw_file;

/* ---- Fonts --------------------------------------------------------------------------------- */

/* Byte orientations, numbered as the ZOR writes them into bitOrientation. */
enum { DW_T2B = 0, DW_L2R = 1, DW_B2T = 2, DW_R2L = 3 };

/* The record the font generator and the ZOR's paired export write (lx_fonts.h, FONT_INFO), with the
   default type names; the library reads a FONT_INFO through this layout. */
typedef struct {
    uint8_t widthBits;
    uint16_t offset;
} dw_char_info;

typedef struct {
    uint8_t DownSpace;
    uint8_t heightPixels;
    uint8_t startChar;
    uint8_t interspacePixels;
    uint8_t spacePixels;
    const dw_char_info *charInfo;
    const uint8_t *data;
    char *FontFileName;
    uint8_t bitOrientation;
} dw_font_info;

/* A font ready to draw: a few bytes of RAM that say where its glyphs are. */
struct dw_src_t;
typedef struct dw_font_t {
    const uint8_t *data;      /* glyph bytes in program memory (0 for a file) */
    const uint8_t *info;      /* descriptors: FONT_CHAR_INFO array, 0 for a file or a single table */
    const dw_file *file;      /* SD-card variant */
    uint32_t file_data;       /* where the glyph bytes begin in the file */
    /* In the order of the record's first five bytes, which are copied as they stand. */
    uint8_t down_space;       /* extra rows between text lines */
    uint8_t height;           /* rows of every glyph */
    uint8_t first;            /* the first character code the tables hold */
    uint8_t interspace, space;
    uint16_t last;            /* the last one (0xFFFF for a font of blocks: its finder decides) */
    uint8_t orientation;      /* DW_T2B .. DW_R2L (4: the compact layout) */
    uint8_t bpp;              /* bits a pixel: 1, or 2, 4, 8 for grey rows; 0 for a layout this library does not know */
    uint8_t cell_width;       /* single-file ZOR table: the packed width of T2B/B2T and fixed fonts */
    uint8_t with_width;       /* single-file ZOR table: each character begins with its width byte */
    const uint8_t *blocks;    /* font of blocks: its FONT_CHAR_BLOCK array */
    uint16_t block_count;
    /* Finds a glyph in this kind of table; set by the dw_font_from_... that made the font, so a firmware
       links only the kinds it uses. */
    uint8_t (*find)(const struct dw_font_t *font, uint16_t index, uint8_t *packed, struct dw_src_t *src);
    /* Draws a glyph the finder found, for the kinds that need their own drawing (grey, compact); 0 for
       one-bit glyphs in rows or columns. */
    void (*draw)(dw_fb *fb, int16_t x, int16_t y, const struct dw_font_t *font, struct dw_src_t *src, uint8_t packed);
} dw_font;

/* A font from Dotwerk's font generator: &MyFont12pt (FONT_INFO in program memory) and the last
   character of the generated range (the descriptor array ends there; 126 for range 0, 255 for 8).
   One-bit fonts in rows or columns and grey fonts (--bpp 2/4/8, see dw_fb.grey). */
void dw_font_from_info(dw_font *font, const void *font_info, uint8_t last);
/* The record of a font of blocks (a font whose codes go above 255, FONT_BLOCK_INFO), default type
   names. */
typedef struct {
    uint32_t firstChar;
    uint16_t charCount;
    uint16_t charInfoIndex;
} dw_char_block;

typedef struct {
    uint8_t DownSpace;
    uint8_t heightPixels;
    uint16_t blockCount;
    uint8_t interspacePixels;
    uint8_t spacePixels;
    const dw_char_block *blocks;
    const dw_char_info *charInfo;
    const uint8_t *data;
    char *FontFileName;
    uint8_t bitOrientation;
} dw_font_block_info;

/* A font of blocks: &MyFont (FONT_BLOCK_INFO in program memory). Its codes are code points: draw
   UTF-8 text with dw_draw_text_utf8 (code points up to U+FFFF). */
void dw_font_from_blocks(dw_font *font, const void *font_block_info);
/* A font in the compact layout (--layout compact, with or without --rle; the ZOR's too): the whole
   font as one byte array in program memory. Codes are those of its character set (code points for
   --charset unicode: draw with dw_draw_text_utf8). One bit a pixel, or grey (see dw_fb.grey).
   Returns 0, or -1 for a layout version this library does not know. */
int dw_font_from_compact(dw_font *font, const uint8_t *table);
/* The SD-card variant: the record (charInfo and data 0) and the binary file, opened by the firmware.
   Returns 0, or -1 when the file's first bytes cannot be read or make no sense. */
int dw_font_from_file(dw_font *font, const void *font_info, const dw_file *file);
/* The SD-card file's 8.3 name, when the record points to it ("Pointer for SD Card"): copied into
   name (13 bytes) from program memory. Returns 0 when the record holds no name. */
uint8_t dw_font_file_name(const void *font_info, char name[13]);
/* The ZOR's paired export (FONT_INFO, bitOrientation 0..3 as DW_T2B..DW_R2L). */
void dw_font_from_zor(dw_font *font, const void *font_info, uint8_t last);
/* The ZOR's single-file table: every code first..last, cell_width x cell_height, as exported with
   the given orientation and "include width"; spacing as the firmware wants it. */
void dw_font_from_zor_table(dw_font *font, const uint8_t *table, uint8_t first, uint8_t last,
                            uint8_t cell_width, uint8_t cell_height, uint8_t orientation, uint8_t with_width,
                            uint8_t interspace, uint8_t space);

/* Draws text with its top-left corner at (x, y); ink is written as fb->color, other pixels are left
   as they are. A blank advances by the space width, '\n' starts a new line at x, a code the font does
   not hold draws nothing. Returns the x after the last character. Text is Windows-1250 bytes. */
int16_t dw_draw_text(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text);
/* The same with the text in program memory (PSTR). */
int16_t dw_draw_text_P(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text);
/* UTF-8 text, for fonts whose codes are code points (--charset unicode); a byte sequence that is not
   UTF-8, or a code point above U+FFFF, draws nothing. */
int16_t dw_draw_text_utf8(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, const char *text);
uint16_t dw_text_width_utf8(const dw_font *font, const char *text);
int16_t dw_draw_char(dw_fb *fb, int16_t x, int16_t y, const dw_font *font, uint16_t c);
/* Width in pixels of the widest line: every character's width plus the interspace between two. */
uint16_t dw_text_width(const dw_font *font, const char *text);
uint16_t dw_text_width_P(const dw_font *font, const char *text);
/* A character's own width (the space width for a blank, 0 for a code the font lacks). */
uint8_t dw_char_width(const dw_font *font, uint16_t c);

/* ---- Packed monochrome pictures ------------------------------------------------------------ */

enum {
    DW_PIC_HEADER = 1,   /* the bytes begin with Dotwerk's five-byte header */
    DW_PIC_RLE = 2,      /* RLE stream (a header starting with 0x01 says so itself) */
    DW_PIC_INVERTED = 4, /* written with "Inverted": a 0 bit is a lit pixel */
    DW_PIC_OPAQUE = 8    /* unlit pixels are written too (as background), not left as they were */
};

typedef struct {
    const uint8_t *data;  /* program memory, or 0 when the picture is a file */
    const dw_file *file;  /* the binary file: read from its start */
    uint16_t length;      /* bytes of the table or file; 0 = as the header says (needed without one for RLE) */
    uint16_t width;       /* without a header; a header's own values win */
    uint16_t height;      /* without a header, and with the RLE header (which holds no height) */
    uint8_t orientation;  /* DW_T2B .. DW_R2L */
    uint8_t flags;        /* DW_PIC_... */
} dw_picture;

/* Draws the picture's lit pixels (1 bits, or 0 bits when inverted) at (x, y), decoding RLE as it
   reads. Returns 0, or -1 when the header or the data is short or makes no sense. */
int dw_draw_picture(dw_fb *fb, int16_t x, int16_t y, const dw_picture *picture);
/* Width and height as the header (or the description) gives them; 0 when the header is unreadable. */
int dw_picture_size(const dw_picture *picture, uint16_t *width, uint16_t *height);

/* ---- RGB 565 / 888 to a colour controller --------------------------------------------------- */

enum { DW_RGB888 = 0, DW_RGB565_LE = 1, DW_RGB565_BE = 2 };
enum { DW_RGB_HEADER = 1 }; /* width, height, comment, 0 (always there in .rg8/.rg5 files) */

typedef struct {
    uint16_t width, height; /* the screen: pixels outside are not sent */
    /* The controller's address window (inclusive corners, as CASET/RASET take them). */
    void (*set_window)(void *ctx, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
    /* count pixels of the window, in order, as RGB 565 values. */
    void (*write_pixels)(void *ctx, const uint16_t *pixels, uint16_t count);
    void *ctx;
} dw_color_display;

typedef struct {
    const uint8_t *data;  /* the C array in program memory, or 0 for a file */
    const dw_file *file;  /* an .rg8 / .rg5 file */
    uint16_t width, height; /* without a header */
    uint8_t format;       /* DW_RGB888, DW_RGB565_LE, DW_RGB565_BE */
    uint8_t flags;        /* DW_RGB_HEADER */
} dw_rgb_picture;

/* Sends the picture with its top-left corner at (x, y), row by row, 888 turned into 565 as Dotwerk
   packs it. Returns 0, or -1 when the data is short or its header unreadable. */
int dw_draw_rgb(const dw_color_display *display, int16_t x, int16_t y, const dw_rgb_picture *picture);
/* Dotwerk's RGB 565 value: red >> 3 in bits 15..11, green >> 2 in 10..5, blue >> 3 in 4..0. */
#define DW_RGB565(r, g, b) \
    ((uint16_t)((((uint16_t)(r) & 0xF8u) << 8) | (((uint16_t)(g) & 0xFCu) << 3) | ((uint8_t)(b) >> 3)))

#ifdef __cplusplus
}
#endif

#endif /* DOTWERK_H */
