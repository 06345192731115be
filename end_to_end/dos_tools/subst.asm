; SUBST.COM X: C:\PATH - makes drive X: stand for the directory C:\PATH,
; as DOS's own SUBST does: X:'s entry in the kernel's current directory
; table becomes a copy of C:'s with the path in its place. Errorlevel 1
; when the command line or a drive is wrong.
bits 16
org 0x100
cds_size equ 0x58

  mov si, 0x81
  call skip_blanks
  call drive_letter          ; al = X's number
  jc fail
  mov [drive], al
  call skip_blanks
  mov [path], si
  call drive_letter          ; the target's drive
  jc fail
  mov [target], al
  mov si, [path]             ; its length, up to a blank or the CR
  xor cx, cx
.length:
  mov al, [si]
  cmp al, ' '
  jbe .ended
  cmp al, 'a'                ; the kernel keeps its paths in capitals
  jb .kept
  cmp al, 'z'
  ja .kept
  sub byte [si], 'a' - 'A'
.kept:
  inc si
  inc cx
  jmp .length
.ended:
  mov byte [si], 0
  cmp cx, 66
  ja fail
  mov [length], cx

  mov ah, 0x52               ; list of lists: ES:BX
  int 0x21
  mov al, [drive]
  cmp al, [es:bx + 0x21]     ; last drive
  jae fail
  mov al, [target]
  cmp al, [es:bx + 0x21]
  jae fail
  les bx, [es:bx + 0x16]     ; the table

  mov al, [target]
  mov ah, cds_size
  mul ah
  add ax, bx
  mov si, ax                 ; ES:SI the target's entry
  test word [es:si + 0x43], 0x4000
  jz fail                    ; not a physical drive
  mov al, [drive]
  mov ah, cds_size
  mul ah
  add ax, bx
  mov di, ax                 ; ES:DI X:'s entry

  push ds
  push es
  pop ds
  push di
  mov cx, cds_size
  cld
  rep movsb                  ; X: = a copy of the target's entry
  pop di
  pop ds
  push di
  mov si, [path]
  mov cx, [length]
  inc cx                     ; with its NUL
  rep movsb
  pop di
  or word [es:di + 0x43], 0x1000          ; substituted
  mov word [es:di + 0x49], 0xffff         ; current directory not yet found
  mov word [es:di + 0x4b], 0xffff
  mov ax, [length]
  mov [es:di + 0x4f], ax                  ; where X:'s root ends in the path
  mov ax, 0x4c00
  int 0x21

fail:
  mov ax, 0x4c01
  int 0x21

; SI past blanks and tabs.
skip_blanks:
  cmp byte [si], ' '
  je .next
  cmp byte [si], 9
  jne .done
.next:
  inc si
  jmp skip_blanks
.done:
  ret

; "X:" at SI: AL its drive number (A: is 0), SI past it; CF when none.
drive_letter:
  mov al, [si]
  and al, 0xdf
  sub al, 'A'
  cmp al, 26
  jae .none
  cmp byte [si + 1], ':'
  jne .none
  add si, 2
  clc
  ret
.none:
  stc
  ret

drive: db 0
target: db 0
path: dw 0
length: dw 0
