/* A .COM image: one 64 KB segment, loaded at offset 100h behind the PSP.
   The start code comes first, since DOS jumps to the image's first byte;
   the bss takes no room in the file. The stack follows the bss, and the
   heap runs from the stack's top to the end of the segment, so that all
   that the run holds lies low and the rest can be given back while the
   command processor runs. */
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
  .stack (NOLOAD) : ALIGN(16) {
    . += 0x0C00;
    __stack_top = .;
  }
  __heap_start = .;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) }
}
/* Keep room for the heap. */
ASSERT(__heap_start <= 0xC000, "TOVREL.COM leaves too little room for its heap")
