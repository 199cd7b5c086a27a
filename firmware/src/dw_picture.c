/* SPDX-License-Identifier: MIT */
/* Packed monochrome pictures: four orientations, the five-byte header, RLE expanded as it is read. */
#include "dw_internal.h"

typedef struct {
    uint16_t width, height;
    dw_len stream; /* bytes after the header */
    uint8_t rle;
} layout;

static uint32_t packed_length(uint16_t w, uint16_t h, uint8_t orientation) {
    if (orientation == DW_T2B || orientation == DW_B2T) return (uint32_t)w * ((h + 7u) >> 3);
    return (uint32_t)h * ((w + 7u) >> 3);
}

/* What the header and the description say together; -1 when they do not add up. */
static int read_layout(const dw_picture *pic, layout *out) {
    uint8_t head[5];
    uint8_t i;
    uint16_t total = pic->length;
    out->width = pic->width;
    out->height = pic->height;
    out->rle = (pic->flags & DW_PIC_RLE) ? 1 : 0;
    if (pic->flags & DW_PIC_HEADER) {
        if (pic->data) {
            for (i = 0; i < 5; ++i) head[i] = DW_PGM_BYTE(pic->data + i);
        } else {
#if DW_FILES
            if (pic->file->read(pic->file->ctx, 0, head, 5) != 5) return -1;
#else
            return -1;
#endif
        }
        out->width = (uint16_t)(head[3] | head[4] << 8);
        if (head[0] == 0) {
            out->height = (uint16_t)(head[1] | head[2] << 8);
            out->rle = 0;
        } else if (head[0] == 1) {
            /* The RLE header holds the whole length instead of the height. */
            total = (uint16_t)(head[1] | head[2] << 8);
            if (total < 5 || (pic->length && total > pic->length)) return -1;
            out->rle = 1;
        } else {
            return -1;
        }
        if (total) total -= 5;
    }
    if (!out->width || !out->height) return -1;
    if (out->rle) {
        if (!total) return -1; /* the stream's end must be known */
        out->stream = total;
    } else {
        uint32_t need = packed_length(out->width, out->height, pic->orientation);
        if (total && total < need) return -1;
        out->stream = (dw_len)need;
        if (out->stream != need) return -1; /* more than program memory can hold */
    }
    return 0;
}

int dw_picture_size(const dw_picture *picture, uint16_t *width, uint16_t *height) {
    layout l;
    if (read_layout(picture, &l)) {
        *width = *height = 0;
        return -1;
    }
    *width = l.width;
    *height = l.height;
    return 0;
}

int dw_draw_picture(dw_fb *fb, int16_t x, int16_t y, const dw_picture *picture) {
    layout l;
    dw_src src;
    uint8_t skip = (picture->flags & DW_PIC_HEADER) ? 5 : 0;
    if (read_layout(picture, &l)) return -1;
#if DW_LEAN_PICTURES
    if (!DW_IS_PAGES(fb) || (picture->orientation != DW_T2B && picture->orientation != DW_B2T)) return -1;
#endif
    if (picture->data)
        dw_src_pgm(&src, picture->data + skip, l.stream);
    else
#if DW_FILES
        dw_src_file(&src, picture->file, skip, l.stream);
#else
        return -1;
#endif
#if DW_RLE
    src.rle = l.rle;
#else
    if (l.rle) return -1;
#endif
    dw_blit(fb, x, y, l.width, l.height, &src, picture->orientation, (picture->flags & DW_PIC_INVERTED) ? 1 : 0,
            (picture->flags & DW_PIC_OPAQUE) ? 1 : 0);
    return src.failed ? -1 : 0;
}
