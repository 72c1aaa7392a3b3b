/* vips-sizes OUT THREADS LARGE_MODE TW TH TQ MW MH MQ LW LH LQ FILE...: the libvips peer of the
 * benchmark, written as a libvips user would at their best. THREADS threads take the photos one
 * after the other from a shared list; each photo's file is read once into memory, decoded once with
 * the JPEG shrink-on-load at the smallest shrink that still covers the largest size wanted, and
 * every size is made from that one decoded picture, fitted into its box as the gallery does
 * (aspect kept, sides truncated) and saved stripped at its quality. The large picture of mode 0 is
 * the file's bytes written out again, mode 1 fits it into the large box, mode 2 makes none. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vips/vips.h>

typedef struct {
    int box_width, box_height, quality;
    const char* folder;
} Size;

static const char* g_out;
static int g_large_mode;
static Size g_sizes[3];
static char** g_files;
static int g_file_count;
static int g_next;
static int g_failed;
static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;

/* The gallery's fitting rule: fill the box keeping the aspect ratio, truncating. */
static void fit(int width, int height, int box_width, int box_height, int* out_width,
                int* out_height) {
    const double ratio = (double)width / height;
    if ((double)box_width / box_height < ratio) {
        *out_width = box_width;
        *out_height = (int)(box_width / ratio);
    } else {
        *out_width = (int)(box_height * ratio);
        *out_height = box_height;
    }
}

static int write_bytes(const char* path, const void* bytes, size_t size) {
    FILE* file = fopen(path, "wb");
    if (!file) return -1;
    const int ok = fwrite(bytes, 1, size, file) == size;
    return fclose(file) == 0 && ok ? 0 : -1;
}

static int make_sizes(const char* file) {
    const char* slash = strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    char path[4096];
    gchar* bytes = NULL;
    gsize length = 0;
    if (!g_file_get_contents(file, &bytes, &length, NULL)) return -1;
    VipsImage* header = vips_image_new_from_buffer(bytes, length, "", NULL);
    if (!header) {
        g_free(bytes);
        return -1;
    }
    const int width = vips_image_get_width(header), height = vips_image_get_height(header);
    g_object_unref(header);
    const int count = g_large_mode == 1 ? 3 : 2;
    int wanted_width = 1, wanted_height = 1, widths[3], heights[3];
    for (int i = 0; i < count; ++i) {
        fit(width, height, g_sizes[i].box_width, g_sizes[i].box_height, &widths[i], &heights[i]);
        if (widths[i] > wanted_width) wanted_width = widths[i];
        if (heights[i] > wanted_height) wanted_height = heights[i];
    }
    int shrink = 8;
    while (shrink > 1 && ((width + shrink - 1) / shrink < wanted_width ||
                          (height + shrink - 1) / shrink < wanted_height))
        shrink /= 2;
    VipsImage* loaded = NULL;
    int result = -1;
    if (vips_jpegload_buffer(bytes, length, &loaded, "shrink", shrink, NULL) == 0) {
        VipsImage* decoded = vips_image_copy_memory(loaded);
        g_object_unref(loaded);
        if (decoded) {
            result = 0;
            const int dw = vips_image_get_width(decoded), dh = vips_image_get_height(decoded);
            for (int i = 0; i < count && result == 0; ++i) {
                VipsImage* scaled = NULL;
                snprintf(path, sizeof path, "%s/%s%s", g_out, g_sizes[i].folder, name);
                result = vips_resize(decoded, &scaled, (double)widths[i] / dw, "vscale",
                                     (double)heights[i] / dh, NULL);
                if (result == 0) {
                    result = vips_jpegsave(scaled, path, "Q", g_sizes[i].quality, "strip", TRUE,
                                           NULL);
                    g_object_unref(scaled);
                }
            }
            g_object_unref(decoded);
        }
    }
    if (result == 0 && g_large_mode == 0) {
        snprintf(path, sizeof path, "%s/f/%s", g_out, name);
        result = write_bytes(path, bytes, length);
    }
    g_free(bytes);
    return result;
}

static void* work(void* unused) {
    for (;;) {
        pthread_mutex_lock(&g_lock);
        const int index = g_next < g_file_count ? g_next++ : -1;
        pthread_mutex_unlock(&g_lock);
        if (index < 0) return NULL;
        if (make_sizes(g_files[index]) != 0) {
            fprintf(stderr, "%s: %s\n", g_files[index], vips_error_buffer());
            pthread_mutex_lock(&g_lock);
            ++g_failed;
            pthread_mutex_unlock(&g_lock);
        }
        vips_thread_shutdown();
    }
}

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) vips_error_exit(NULL);
    if (argc < 13) {
        fprintf(stderr,
                "usage: vips-sizes OUT THREADS LARGE_MODE TW TH TQ MW MH MQ LW LH LQ FILE...\n");
        return 2;
    }
    /* Each picture on one thread; the threads work on different pictures. */
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    g_out = argv[1];
    int threads = atoi(argv[2]);
    g_large_mode = atoi(argv[3]);
    const char* folders[3] = {"p/", "w/", "f/"};
    for (int i = 0; i < 3; ++i) {
        g_sizes[i].box_width = atoi(argv[4 + i * 3]);
        g_sizes[i].box_height = atoi(argv[5 + i * 3]);
        g_sizes[i].quality = atoi(argv[6 + i * 3]);
        g_sizes[i].folder = folders[i];
    }
    g_files = argv + 13;
    g_file_count = argc - 13;
    if (threads < 1) threads = 1;
    pthread_t* ids = calloc(threads, sizeof *ids);
    for (int i = 0; i < threads; ++i) pthread_create(&ids[i], NULL, work, NULL);
    for (int i = 0; i < threads; ++i) pthread_join(ids[i], NULL);
    free(ids);
    vips_shutdown();
    return g_failed ? 1 : 0;
}
