// A fuzz target's main outside libFuzzer: runs the target once on every
// file named on the command line (the kept corpus, crashes included).
#include <stdio.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        FILE* f = fopen(argv[i], "rb");
        if (f == NULL) {
            fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::string bytes;
        char buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
            bytes.append(buffer, n);
        }
        fclose(f);
        LLVMFuzzerTestOneInput((const unsigned char*)bytes.data(), bytes.size());
        printf("ran %s\n", argv[i]);
    }
    return 0;
}
