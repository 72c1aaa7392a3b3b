/* vips-sizes OUT TW TH TQ MW MH MQ FILE...: the libvips peer of the benchmark. Each photo is
 * decoded once, at the JPEG shrink that still covers the medium box, and both sizes are made from
 * that one decoded picture; the full-size picture is a plain copy of the file. One thread per
 * process. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vips/vips.h>

static int copy_file(const char* source, const char* target) {
    FILE* in = fopen(source, "rb");
    FILE* out = in ? fopen(target, "wb") : NULL;
    char buffer[1 << 16];
    size_t count;
    int ok = in && out;
    while (ok && (count = fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = fwrite(buffer, 1, count, out) == count;
    if (in) fclose(in);
    if (out && fclose(out) != 0) ok = 0;
    return ok ? 0 : -1;
}

static int save_fitted(VipsImage* image, int width, int height, int box_width, int box_height,
                       int quality, const char* path) {
    double scale = (double)box_width / width;
    if ((double)box_height / height < scale) scale = (double)box_height / height;
    VipsImage* scaled = NULL;
    if (vips_resize(image, &scaled, scale, NULL)) return -1;
    int result = vips_jpegsave(scaled, path, "Q", quality, "strip", TRUE, NULL);
    g_object_unref(scaled);
    return result;
}

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) vips_error_exit(NULL);
    if (argc < 8) {
        fprintf(stderr, "usage: vips-sizes OUT TW TH TQ MW MH MQ FILE...\n");
        return 2;
    }
    vips_concurrency_set(1);
    const char* out = argv[1];
    const int tw = atoi(argv[2]), th = atoi(argv[3]), tq = atoi(argv[4]);
    const int mw = atoi(argv[5]), mh = atoi(argv[6]), mq = atoi(argv[7]);
    for (int i = 8; i < argc; ++i) {
        const char* file = argv[i];
        const char* slash = strrchr(file, '/');
        const char* name = slash ? slash + 1 : file;
        VipsImage* header = vips_image_new_from_file(file, NULL);
        if (!header) vips_error_exit(NULL);
        const int width = vips_image_get_width(header), height = vips_image_get_height(header);
        g_object_unref(header);
        int shrink = 8;
        while (shrink > 1 && (width / shrink < mw || height / shrink < mh)) shrink /= 2;
        VipsImage* loaded = NULL;
        if (vips_jpegload(file, &loaded, "shrink", shrink, NULL)) vips_error_exit(NULL);
        VipsImage* decoded = vips_image_copy_memory(loaded);
        g_object_unref(loaded);
        if (!decoded) vips_error_exit(NULL);
        char path[4096];
        const int dw = vips_image_get_width(decoded), dh = vips_image_get_height(decoded);
        snprintf(path, sizeof path, "%s/w/%s", out, name);
        if (save_fitted(decoded, dw, dh, mw, mh, mq, path)) vips_error_exit(NULL);
        snprintf(path, sizeof path, "%s/p/%s", out, name);
        if (save_fitted(decoded, dw, dh, tw, th, tq, path)) vips_error_exit(NULL);
        g_object_unref(decoded);
        snprintf(path, sizeof path, "%s/f/%s", out, name);
        if (copy_file(file, path)) {
            fprintf(stderr, "%s: cannot copy\n", path);
            return 1;
        }
    }
    vips_shutdown();
    return 0;
}
