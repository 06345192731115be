/* A .COM image: one 64 KB segment, loaded at offset 100h behind the PSP.
   The start code comes first, since DOS jumps to the image's first byte;
   the bss takes no room in the file. The heap runs from the bss's end to
   the stack's reserve below the top of the segment. */
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
  }
  .bss (NOLOAD) : ALIGN(4) {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) }
}
/* Keep room for a heap and the stack (heap.cc keeps 8 KB for it). */
ASSERT(__bss_end <= 0xA000, "TOVREL.COM leaves too little room for its heap")
