import { useState, type KeyboardEvent } from "react";
import { Search } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { TextInput } from "../../components/TextInput";

export interface SearchInputProps {
  placeholder?: string;
  onSearch: (text: string) => void;
  disabled?: boolean;
  error?: string | null;
  onChange?: (text: string) => void;
  id?: string;
}

// A text field with a square search button; Enter or the button searches the field's text.
export function SearchInput({
  placeholder,
  onSearch,
  disabled,
  error,
  onChange,
  id,
}: SearchInputProps) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const search = () => {
    if (!disabled) onSearch(text);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") search();
  };
  const errorId = id ? `${id}-error` : undefined;
  return (
    <div className="flex flex-col gap-1.5">
      <div className="flex gap-2">
        <TextInput
          id={id}
          value={text}
          placeholder={placeholder ?? t("common.searchPlaceholder")}
          disabled={disabled}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? errorId : undefined}
          autoComplete="off"
          spellCheck={false}
          className="h-9"
          onChange={(event) => {
            setText(event.target.value);
            onChange?.(event.target.value);
          }}
          onKeyDown={onKeyDown}
        />
        <Button
          type="button"
          size="icon"
          disabled={disabled}
          onClick={search}
          aria-label={placeholder ?? t("common.searchPlaceholder")}
        >
          <Search />
        </Button>
      </div>
      {error ? (
        <p id={errorId} role="alert" className="text-xs text-destructive">
          {error}
        </p>
      ) : null}
    </div>
  );
}
