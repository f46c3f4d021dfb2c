/* Writes and reads the JPEG pictures of the media tests, through the same
 * libjpeg that SDL_image decodes with:
 *   corvane_jpegtool write OUT W H R G B [X0 Y0 X1 Y1 R G B]...
 *       a W x H picture of colour (R, G, B), with each rectangle from
 *       (X0, Y0) up to (X1, Y1), excluded, painted over it in its colour;
 *       quality 100 and no chroma subsampling, so solid blocks survive
 *   corvane_jpegtool ppm IN
 *       the decoded picture as a binary PPM (P6) on standard output
 * Exits 1 with a word on standard error when a file can't be had.
 */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

struct failure {
    struct jpeg_error_mgr mgr;
    jmp_buf jump;
};

static void on_error(j_common_ptr cinfo)
{
    struct failure *f = (struct failure *)cinfo->err;
    (*cinfo->err->output_message)(cinfo);
    longjmp(f->jump, 1);
}

static int channel(const char *text)
{
    int v = atoi(text);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

static int write_picture(const char *out, int argc, char **argv)
{
    if (argc < 5 || (argc - 5) % 7 != 0) {
        fprintf(stderr, "write: OUT W H R G B [X0 Y0 X1 Y1 R G B]...\n");
        return 1;
    }
    int w = atoi(argv[0]), h = atoi(argv[1]);
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        fprintf(stderr, "write: size %dx%d out of range\n", w, h);
        return 1;
    }
    unsigned char *rgb = malloc((size_t)w * h * 3);
    if (!rgb) {
        return 1;
    }
    for (int i = 0; i < w * h; i++) {
        for (int c = 0; c < 3; c++) {
            rgb[i * 3 + c] = (unsigned char)channel(argv[2 + c]);
        }
    }
    for (int b = 5; b + 7 <= argc; b += 7) {
        int x0 = atoi(argv[b]), y0 = atoi(argv[b + 1]);
        int x1 = atoi(argv[b + 2]), y1 = atoi(argv[b + 3]);
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < h; y++) {
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < w; x++) {
                for (int c = 0; c < 3; c++) {
                    rgb[(y * w + x) * 3 + c] = (unsigned char)channel(argv[b + 4 + c]);
                }
            }
        }
    }

    FILE *file = fopen(out, "wb");
    if (!file) {
        perror(out);
        free(rgb);
        return 1;
    }
    struct jpeg_compress_struct cinfo;
    struct failure err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_error;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        fclose(file);
        free(rgb);
        return 1;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = (JDIMENSION)w;
    cinfo.image_height = (JDIMENSION)h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < 3; c++) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb + (size_t)cinfo.next_scanline * w * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    free(rgb);
    return fclose(file) == 0 ? 0 : 1;
}

static int print_ppm(const char *in)
{
    FILE *file = fopen(in, "rb");
    if (!file) {
        perror(in);
        return 1;
    }
    struct jpeg_decompress_struct cinfo;
    struct failure err;
    /* Set after setjmp and freed after the jump back: volatile, or its
     * value there is undefined. */
    unsigned char *volatile row = NULL;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_error;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        fclose(file);
        free(row);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    row = malloc((size_t)cinfo.output_width * 3);
    if (!row) {
        longjmp(err.jump, 1);
    }
    printf("P6\n%u %u\n255\n", cinfo.output_width, cinfo.output_height);
    JSAMPROW line = row;
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, &line, 1);
        fwrite(line, 3, cinfo.output_width, stdout);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(row);
    fclose(file);
    return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc >= 3 && strcmp(argv[1], "write") == 0) {
        return write_picture(argv[2], argc - 3, argv + 3);
    }
    if (argc == 3 && strcmp(argv[1], "ppm") == 0) {
        return print_ppm(argv[2]);
    }
    fprintf(stderr, "usage: corvane_jpegtool write OUT W H R G B [X0 Y0 X1 Y1 R G B]...\n"
                    "       corvane_jpegtool ppm IN\n");
    return 1;
}
